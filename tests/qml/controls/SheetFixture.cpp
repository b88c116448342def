/*
 * Fills the temporary home folder, then starts the application with a removal function that passes
 * through run(), where a test can hold it. Requests are built from paths in that home and handed
 * to the sheet, whose callback stores what was removed in lastRemoved_. The flag hold_, guarded by
 * mutex_, is the state shared with the thread that performs a batch.
 */
#include "SheetFixture.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>

#include <utility>

#include "TempTree.h"

namespace quarrow::testing {

SheetFixture::SheetFixture()
{
    const TempHome& home = tempHome();
    // The sizes of these four are whole multiples of 4096, 10 and 2 blocks, so with blocks of that
    // size the allocated bytes equal the size asked for.
    home.file("Documents/a.txt", 40'960);
    home.file("Documents/b.txt", 40'960);
    home.file("Documents/c.txt", 8'192);
    home.file("Documents/d.txt", 8'192);
    home.file("Documents/report with a rather long name that has to wrap onto a second line in the box.pdf", 2'000'000);
    home.file("Downloads/movie.mov", 300'000);
    home.file("Documents/cafe\xcc\x81-nfd.txt", 4'096); // "e" and a combining acute accent
    oddPath_ = home.at("Downloads/caf\xe9.txt");        // Latin-1: not UTF-8
    home.file("Downloads/caf\xe9.txt", 4'096);

    AppState::Environment environment = ScreenFixture::environment();
    environment.removeBatch = [this](const std::vector<RemovalBatch::Target>& targets, RemovalBatch::Method method) {
        return run(targets, method);
    };
    start(std::move(environment));
}

SheetFixture::~SheetFixture()
{
    // A held batch has to be let go before stopping, and both must happen while mutex_ and
    // released_ still exist, because the removal function uses them through this.
    releaseBatches();
    stop();
}

void SheetFixture::present(const QStringList& paths, const QString& confirmationText)
{
    std::vector<std::string> absolutes;
    for (const QString& path : paths)
        absolutes.push_back(at(path));
    presentTargets(absolutes, confirmationText);
}

void SheetFixture::presentOddName()
{
    presentTargets({oddPath_}, QStringLiteral("Delete 1 item"));
}

void SheetFixture::presentTargets(const std::vector<std::string>& paths, const QString& confirmationText)
{
    RemovalRequest request;
    for (const std::string& path : paths) {
        // Only for display: a byte that is not UTF-8 becomes the replacement character here, so
        // the target below takes the original bytes instead.
        const QString shown = QString::fromStdString(path);
        // Paths that are not there stand for items that went since the scan.
        request.rows.push_back(
            {shown, shown.section(u'/', -1), TempHome::exists(path) ? TempTree::allocated(path) : 0});
        request.targets.emplace_back(path, false, std::vector<std::string>{});
    }
    request.confirmationText = confirmationText;
    state().removalSheet()->present(std::move(request), [this](const std::vector<std::string>& removed) {
        // Each report replaces the last one, so lastRemoved holds a single batch.
        lastRemoved_.clear();
        for (const std::string& path : removed)
            lastRemoved_.append(QString::fromStdString(path));
        emit lastRemovedChanged();
    });
}

bool SheetFixture::oddNameExists() const
{
    return TempHome::exists(oddPath_);
}

QObject* SheetFixture::openWindow()
{
    if (!app().newWindow()) return nullptr;
    QObject* window = app().engine().rootObjects().constLast();
    // The application's engine owns its windows; the test's must not collect it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

void SheetFixture::typeKeys(const QString& text)
{
    for (const QChar character : text) {
        // Looked up for each character, as a key may move the focus to another window. Without a
        // focused window the rest of the text is dropped.
        QWindow* window = QGuiApplication::focusWindow();
        if (!window) return;
        // Qt's key codes for Latin-1 letters equal their uppercase code points: "a" gives 0x41 and
        // "é" gives 0xC9.
        const auto key = Qt::Key(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, window, key, QString(character), Qt::NoModifier);
    }
}

void SheetFixture::holdBatches()
{
    std::lock_guard lock(mutex_);
    hold_ = true;
}

void SheetFixture::releaseBatches()
{
    std::lock_guard lock(mutex_);
    hold_ = false;
    released_.notify_all();
}

RemovalBatch::Result SheetFixture::run(const std::vector<RemovalBatch::Target>& targets, RemovalBatch::Method method)
{
    {
        // The wait blocks the calling thread, so releaseBatches() must come from another one. The
        // lock ends with this block, leaving the mutex free while the files are removed.
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !hold_; });
    }
    return RemovalBatch::perform(targets, method);
}

} // namespace quarrow::testing
