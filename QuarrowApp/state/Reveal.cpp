#include "state/Reveal.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace quarrow::Reveal {

namespace {

Handler& handler()
{
    static Handler current;
    return current;
}

}  // namespace

void reveal(const std::string& path)
{
    if (handler()) {
        handler()(path);
        return;
    }
    const auto slash = path.rfind('/');
    const std::string parent = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(parent.data(), qsizetype(parent.size()))));
}

Handler setHandler(Handler replacement) { return std::exchange(handler(), std::move(replacement)); }

}  // namespace quarrow::Reveal
