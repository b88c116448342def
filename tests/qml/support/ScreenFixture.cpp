/*
 * Owns the temporary home folder and the application running over it, and turns both into values a
 * QML test can read. A derived constructor fills the folder and then calls start(); scans and
 * presentedRequest() dereference app_, so they work only between start() and stop(). Paths from
 * tests pass through at(), which decides the folder they belong to.
 */
#include "ScreenFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>
#include <utility>

namespace quarrow::testing {

// The callback captures this and appends to revealed_, which is declared before reveal_ and so
// already exists. Paths are kept as raw bytes and converted only when QML reads them.
ScreenFixture::ScreenFixture()
    : reveal_([this](const std::string& path) {
          revealed_.push_back(path);
          emit revealedChanged();
      })
{
    // The font and QML caches of the test process itself stay out of the home folder the screens show.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home_.tree().at("cache")));
}

ScreenFixture::~ScreenFixture()
{
    stop();
}

AppState::Environment ScreenFixture::environment()
{
    return testEnvironment({500'000'000'000, 120'000'000'000});
}

void ScreenFixture::start(AppState::Environment environment)
{
    app_ = std::make_unique<QuarrowApp>(std::move(environment));
}

// Resetting an empty pointer does nothing, so a derived destructor may call this before the base
// destructor calls it again.
void ScreenFixture::stop()
{
    app_.reset();
}

QString ScreenFixture::home() const
{
    return QString::fromStdString(home_.home());
}

QString ScreenFixture::outside() const
{
    return QString::fromStdString(home_.outside());
}

QString ScreenFixture::artefactDir() const
{
    // Beside the test executable, in the build folder of its tests.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(dir);
    return dir;
}

QStringList ScreenFixture::revealed() const
{
    QStringList paths;
    for (const std::string& path : revealed_)
        paths << QString::fromStdString(path);
    return paths;
}

void ScreenFixture::clearRevealed()
{
    revealed_.clear();
    emit revealedChanged();
}

std::string ScreenFixture::at(const QString& path) const
{
    const std::string raw = path.toStdString();
    if (raw.starts_with('/')) return raw;
    // The prefix stays in the path because it names a folder of the tree: "outside/a.txt" resolves
    // from the tree's root, while "Projects/a.bin" resolves from the home folder.
    if (raw.starts_with("outside/")) return home_.tree().at(raw);
    return home_.at(raw);
}

bool ScreenFixture::scan(const std::string& path)
{
    return scanAndPublish(state(), path, 10000);
}

bool ScreenFixture::scanHome()
{
    return scan(home_.home());
}

void ScreenFixture::makeFile(const QString& path, qint64 bytes)
{
    const std::string absolute = at(path);
    // The temporary tree names its files relative to its own folder, which holds the home folder and the one
    // beside it.
    const std::string& root = home_.tree().path();
    // The added slash keeps a sibling from matching: with root "/tmp/t", "/tmp/t2/a" is refused,
    // while "/tmp/t/home/a" passes and becomes "home/a" below, the extra 1 dropping the slash.
    if (!absolute.starts_with(root + "/")) throw std::invalid_argument("not in the fixture's folders: " + absolute);
    home_.tree().file(absolute.substr(root.size() + 1), bytes);
}

bool ScreenFixture::exists(const QString& path) const
{
    return TempHome::exists(at(path));
}

QVariant ScreenFixture::presentedRequest() const
{
    const RemovalConfirmationSheet& sheet = *app_->state().removalSheet();
    const std::optional<RemovalRequest>& request = sheet.request();
    // Both conditions are needed before the request is dereferenced; the empty QVariant reaches
    // QML as undefined.
    if (!sheet.presented() || !request) return {};
    QVariantList rows, targets;
    for (const RemovalRequest::Row& row : request->rows)
        rows << QVariantMap{{"id", row.id}, {"name", row.name}, {"size", row.size}};
    for (const RemovalBatch::Target& target : request->targets) {
        QStringList excluded;
        for (const std::string& name : target.excludingChildNames())
            excluded << QString::fromStdString(name);
        targets << QVariantMap{{"path", QString::fromStdString(target.path())},
                               {"contentsOnly", target.contentsOnly()},
                               {"excluded", excluded}};
    }
    // The maps and lists are copies, so a result a test holds does not follow later changes to the
    // sheet.
    return QVariantMap{{"rows", rows},
                       {"targets", targets},
                       {"confirmationText", request->confirmationText},
                       {"contentsOnly", request->contentsOnly}};
}

} // namespace quarrow::testing
