/*
 * Lists the visible subfolders of one folder and supplies the path to scan. Navigation ends in
 * show(), which replaces the folder, drops the selection and starts a watch; later changes lead to
 * reread(), which rebuilds the rows only when the names differ. Paths stay as bytes and become
 * display text only on the way out, so paths are never rebuilt from converted text. The selection
 * is held by name, not by row, so it survives rows being added or removed around it.
 */
#include "shell/FolderChooserModel.h"

#include <QCollator>
#include <QSocketNotifier>
#include <QVariantMap>

#include <algorithm>
#include <utility>

#include "platform/FolderListing.h"
#include "platform/FolderWatch.h"
#include "platform/HomeFolder.h"
#include "platform/Paths.h"
#include "state/Formatting.h"

namespace quarrow {

FolderChooserModel::FolderChooserModel(QObject* parent) : QAbstractListModel(parent) {}

FolderChooserModel::~FolderChooserModel() = default;

void FolderChooserModel::setState(AppState* state)
{
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

std::string FolderChooserModel::rowPath(int row) const
{
    // A row out of range, such as the -1 of no selection, gives an empty path.
    return row >= 0 && row < count() ? platform::appendingPathComponent(shown_, rows_[std::size_t(row)]) : std::string();
}

std::string FolderChooserModel::scanPathBytes() const
{
    const int row = selectedIndex();
    // Without a selection the shown folder itself is what gets scanned.
    return row >= 0 ? rowPath(row) : shown_;
}

QString FolderChooserModel::shownPath() const
{
    return displayText(shown_);
}

QVariantList FolderChooserModel::chain() const
{
    QVariantList chain;
    if (shown_.empty()) return chain;
    // The root takes entry 0, so entry i stands for the first i components, the numbering
    // goToCrumb() expects.
    chain.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("/")}});
    for (const std::string_view name : platform::pathComponents(shown_))
        chain.append(QVariantMap{{QStringLiteral("name"), displayText(name)}});
    return chain;
}

int FolderChooserModel::selectedIndex() const
{
    if (!selected_) return -1;
    const auto found = std::find(rows_.begin(), rows_.end(), *selected_);
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

QString FolderChooserModel::selectedPath() const
{
    return displayText(rowPath(selectedIndex()));
}

QString FolderChooserModel::scanPathText() const
{
    return displayText(scanPathBytes());
}

void FolderChooserModel::showHome()
{
    // Read afresh each time: the home folder may have been made, or filled, since the chooser was last open.
    const std::string home = platform::homeFolder();
    std::string folder;
    // A home path that is not absolute is passed over, and the chooser opens at the root instead.
    if (home.starts_with('/'))
        for (const std::string_view name : platform::pathComponents(home))
            folder.append("/").append(name);
    show(folder.empty() ? std::string("/") : folder);
}

void FolderChooserModel::enter(int row)
{
    if (row >= 0 && row < count()) show(rowPath(row));
}

void FolderChooserModel::goToCrumb(int index)
{
    const std::vector<std::string_view> names = platform::pathComponents(shown_);
    // An index equal to the number of names is valid, because index 0 is the root. In
    // /home/ann/Music, index 2 leads to /home/ann.
    if (index < 0 || index > int(names.size())) return;
    std::string path;
    for (int i = 0; i < index; ++i)
        path.append("/").append(names[std::size_t(i)]);
    show(path.empty() ? std::string("/") : path);
}

void FolderChooserModel::goUp()
{
    const int last = int(platform::pathComponents(shown_).size());
    // At the root there are no components, so nothing happens; from /home/ann, last is 2 and crumb
    // 1 is /home.
    if (last > 0) goToCrumb(last - 1);
}

void FolderChooserModel::select(int row)
{
    if (rows_.empty()) return;
    // Rows outside the list go to the nearest end: -1 selects the first, count() the last. The
    // empty list has to be ruled out beforehand, as it would give clamp an upper bound below the
    // lower one.
    const std::string& name = rows_[std::size_t(std::clamp(row, 0, count() - 1))];
    if (selected_ == name) return;
    selected_ = name;
    emit selectionChanged();
}

void FolderChooserModel::clearSelection()
{
    if (!selected_) return;
    selected_.reset();
    emit selectionChanged();
}

void FolderChooserModel::scan()
{
    if (state_ && !shown_.empty()) state_->startScan(scanPathBytes());
}

void FolderChooserModel::scanLocation(const QUrl& location)
{
    const std::string path = localPathBytes(location);
    if (state_ && !path.empty()) state_->startScan(path);
}

std::string FolderChooserModel::localPathBytes(const QUrl& location)
{
    if (!location.isLocalFile()) return {};
    // Decoding the fully encoded path yields the file name's exact bytes: %FF becomes the single
    // byte 0xFF, which a QString could not carry as UTF-8 text.
    return QByteArray::fromPercentEncoding(location.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

void FolderChooserModel::show(std::string folder)
{
    const bool moved = folder != shown_;
    shown_ = std::move(folder);
    selected_.reset();
    // The notifier listens on the old watch's descriptor, so it goes before that watch is
    // replaced.
    notifier_.reset();
    watch_ = std::make_unique<platform::FolderWatch>(shown_);
    // Without a valid watch the folder is still listed once, but the list does not follow later
    // changes.
    if (watch_->valid()) {
        notifier_ = std::make_unique<QSocketNotifier>(watch_->descriptor(), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            if (watch_->takeChanges()) reread();
        });
    }
    reread();
    if (moved) emit shownChanged();
    // Sent even if nothing was selected before, since the path to scan falls back to the shown
    // folder, which may have just changed.
    emit selectionChanged();
}

void FolderChooserModel::reread()
{
    std::vector<std::string> names;
    platform::readSubfolderNames(shown_, names);
    // Hidden folders stay out of the list, as in the desktop's own chooser.
    std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    // std::move is only a cast here: the name is emptied inside emplace_back, after
    // displayText(name) has run.
    for (std::string& name : names)
        keyed.emplace_back(displayText(name), std::move(name));
    std::sort(keyed.begin(), keyed.end(), [&collator](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        // Names that differ only in case, such as Music and music, compare equal in the collator;
        // their bytes then decide, so the order is repeatable and the comparison below can rely on
        // it.
        return order != 0 ? order < 0 : a.second < b.second;
    });

    // The folder also changes when only its files do (a download in progress): an unchanged list is left as it
    // stands, so that the view keeps its place.
    if (std::equal(keyed.begin(), keyed.end(), rows_.begin(), rows_.end(),
                   [](const auto& entry, const std::string& row) { return entry.second == row; }))
        return;
    // Both values must be taken before the rows change, to tell afterwards which signals are due.
    const int selectedBefore = selectedIndex();
    const int countBefore = count();
    beginResetModel();
    rows_.clear();
    for (auto& [text, name] : keyed)
        rows_.push_back(std::move(name));
    endResetModel();
    if (selected_ && selectedIndex() < 0) selected_.reset();
    if (count() != countBefore) emit countChanged();
    // Also fires when the selected folder merely moved, say from row 2 to row 3 after a new folder
    // sorted in above it.
    if (selectedIndex() != selectedBefore) emit selectionChanged();
}

int FolderChooserModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant FolderChooserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    switch (role) {
    case FileNameRole:
        return displayText(rows_[std::size_t(index.row())]);
    case FilePathRole:
        return displayText(rowPath(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderChooserModel::roleNames() const
{
    return {{FileNameRole, "fileName"}, {FilePathRole, "filePath"}};
}

} // namespace quarrow
