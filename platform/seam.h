#pragma once
// A replaceable service: the program asks Seam<T>::get() for the one object of a service
// (dialogs, printing, speech, ...). Tests put their own object in with set() and take it
// out again with set(nullptr), which brings back the real one.

template <class T> class Seam final
{
public:
    static T &get()
    {
        if (replacement())
            return *replacement();
        static T real;
        return real;
    }
    static void set(T *service) { replacement() = service; }

private:
    static T *&replacement()
    {
        static T *current = nullptr;
        return current;
    }
};

// Puts a replacement in for the lifetime of a scope (tests).
template <class T> class ScopedSeam final
{
public:
    explicit ScopedSeam(T *service) { Seam<T>::set(service); }
    ~ScopedSeam() { Seam<T>::set(nullptr); }
    ScopedSeam(const ScopedSeam &) = delete;
    ScopedSeam &operator=(const ScopedSeam &) = delete;
};
