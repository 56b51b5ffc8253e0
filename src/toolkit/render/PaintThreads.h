#pragma once
// Where Qt paints: on the thread that asks.

#include <QThreadPool>

namespace vorn {

// Qt's raster engine and image conversions split larger fills into pieces for its global thread pool
// and wait for them. A ring's pictures are many and small, so waking the workers and waiting for them
// costs more than the fills: a frost ring's first frame took about half again as long with them. With
// one worker, the least the pool takes, the pieces are painted one after another. The program and the
// benchmarks call this once, after the application object exists.
inline void paintOnCallingThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

} // namespace vorn
