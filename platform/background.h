#pragma once
// Called once per pass of a long loop. The program runs on one thread and relies on
// nothing from it, so it is kept free of cost; it marks the places where a loop could
// yield if that ever became necessary.
inline void BackgroundTasks() {}
