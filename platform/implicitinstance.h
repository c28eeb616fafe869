#pragma once
// The one instance of a window class: asking for it gives the open window, or makes a new
// one when none is open. A window that is closed is deleted, so the next request makes a
// fresh window.

#include <QPointer>

template <class W> class ImplicitInstance final
{
public:
    W *Get()
    {
        if (!open_)
            open_ = new W();
        return open_;
    }
    // The open window, or nullptr; never makes one.
    W *IfOpen() const { return open_; }

private:
    QPointer<W> open_;
};
