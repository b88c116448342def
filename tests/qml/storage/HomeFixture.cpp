#include "HomeFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include "state/Reveal.h"

namespace quarrow::testing {

HomeFixture::HomeFixture()
{
    QDir().mkpath(home());
    // The product takes the home folder from the platform; the tests give it one of their own.
    qputenv("HOME", home().toUtf8());
    // The font cache of the test process itself stays out of the home folder the screens show.
    qputenv("XDG_CACHE_HOME", (dir_.path() + QStringLiteral("/cache")).toUtf8());
    AppState::Environment environment = AppState::Environment::system();
    environment.diskAccessConfirmed = [] { return true; };
    environment.volumeCapacity = [] { return platform::VolumeCapacity{500'000'000'000, 200'000'000'000}; };
    environment.countSnapshots = [] { return std::optional<int>(0); };
    app_ = std::make_unique<QuarrowApp>(std::move(environment));
    Reveal::setHandler([this](const std::string& path) { revealed_.push_back(path); });
}

HomeFixture::~HomeFixture()
{
    Reveal::setHandler({});
    app_.reset();
}

QString HomeFixture::home() const
{
    return dir_.path() + QStringLiteral("/home");
}

QString HomeFixture::artefactDir() const
{
    const QString dir = QStringLiteral(QUARROW_SCREEN_ARTEFACTS);
    QDir().mkpath(dir);
    return dir;
}

void HomeFixture::makeFile(const QString& relative, qint64 bytes)
{
    const QString path = home() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    // Allocated, not only sized, so that the scanner counts the bytes.
    if (bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0) (void)::ftruncate(fd, bytes);
    ::close(fd);
}

bool HomeFixture::exists(const QString& relative) const
{
    return QFileInfo::exists(home() + u'/' + relative);
}

QStringList HomeFixture::revealed() const
{
    QStringList paths;
    for (const std::string& path : revealed_)
        paths << QString::fromStdString(path);
    return paths;
}

QVariant HomeFixture::presentedRequest() const
{
    const auto& request = app_->state().removalSheet()->request();
    if (!app_->state().removalSheet()->presented() || !request) return {};
    QVariantList rows, targets;
    for (const RemovalRequest::Row& row : request->rows)
        rows << QVariantMap{{"id", row.id}, {"name", row.name}, {"size", row.size}};
    for (const RemovalBatch::Target& target : request->targets)
        targets << QString::fromStdString(target.path());
    return QVariantMap{{"rows", rows},
                       {"targets", targets},
                       {"confirmationText", request->confirmationText},
                       {"contentsOnly", request->contentsOnly}};
}

} // namespace quarrow::testing
