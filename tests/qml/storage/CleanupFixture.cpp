#include "CleanupFixture.h"

#include <QDir>
#include <QVariantList>

#include <sys/stat.h>

namespace quarrow::testing {

CleanupFixture::CleanupFixture()
{
    tree_.mkdir("home");
    tree_.mkdir("outside");
    // The product takes the home folder from the platform; the tests give it one of their own.
    qputenv("HOME", home().toUtf8());
    // The Trash is the one inside the temporary home, on the same file system; caches of the test process stay
    // out of the home folder the screens show.
    qunsetenv("XDG_DATA_HOME");
    qputenv("XDG_CACHE_HOME", QString::fromStdString(tree_.at("cache")).toUtf8());
    AppState::Environment environment = AppState::Environment::system();
    environment.diskAccessConfirmed = [] { return true; };
    environment.volumeCapacity = [] { return platform::VolumeCapacity{500'000'000'000, 120'000'000'000}; };
    environment.countSnapshots = [] { return std::optional<int>(2); };
    app_ = std::make_unique<QuarrowApp>(std::move(environment));
    state_ = &app_->state();
}

CleanupFixture::~CleanupFixture()
{
    app_.reset();
}

QString CleanupFixture::home() const
{
    return QString::fromStdString(tree_.at("home"));
}

QString CleanupFixture::outside() const
{
    return QString::fromStdString(tree_.at("outside"));
}

QString CleanupFixture::artefactDir() const
{
    const QString dir = QStringLiteral(QUARROW_SCREEN_ARTEFACTS);
    QDir().mkpath(dir);
    return dir;
}

std::string CleanupFixture::path(const QString& relative) const
{
    const std::string name = relative.toStdString();
    return name.starts_with("outside/") ? tree_.at(name) : tree_.at("home/" + name);
}

void CleanupFixture::clear()
{
    for (const char* folder : {"home", "outside"}) {
        removeTree(tree_.at(folder));
        tree_.mkdir(folder);
    }
}

void CleanupFixture::makeFile(const QString& relative, qint64 bytes)
{
    const std::string name = relative.toStdString();
    tree_.file(name.starts_with("outside/") ? name : "home/" + name, bytes);
}

bool CleanupFixture::exists(const QString& relative) const
{
    struct stat st;
    return ::lstat(path(relative).c_str(), &st) == 0;
}

void CleanupFixture::scanHome()
{
    state_->startScan(tree_.at("home"));
}

void CleanupFixture::scanOutside()
{
    state_->startScan(tree_.at("outside"));
}

QVariantMap CleanupFixture::presentedRequest() const
{
    const auto& request = state_->removalSheet()->request();
    if (!state_->removalSheet()->presented() || !request) return {};
    QVariantList rows, targets;
    for (const RemovalRequest::Row& row : request->rows)
        rows.append(QVariantMap{{"id", row.id}, {"name", row.name}, {"size", row.size}});
    for (const RemovalBatch::Target& target : request->targets) {
        QStringList spared;
        for (const std::string& name : target.excludingChildNames())
            spared << QString::fromStdString(name);
        targets.append(QVariantMap{{"path", QString::fromStdString(target.path())},
                                   {"contentsOnly", target.contentsOnly()},
                                   {"spared", spared}});
    }
    return {{"confirmationText", request->confirmationText},
            {"contentsOnly", request->contentsOnly},
            {"rows", rows},
            {"targets", targets}};
}

} // namespace quarrow::testing
