#include "storage/BackgroundRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <utility>

namespace quarrow {

BackgroundRunner sharedPoolRunner()
{
    return [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
}

void onMainThread(std::function<void()> done)
{
    // The application object lives as long as the event loop that delivers the call.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(done), Qt::QueuedConnection);
}

} // namespace quarrow
