// The application's own folder chooser: the folder shown, its subfolders as rows and the one selected, all kept
// as the bytes the file system holds, so that a folder whose name is not UTF-8 is listed, entered and scanned
// like any other. The rows follow the folder while it is shown. Lives on the main thread.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/AppState.h"

class QSocketNotifier;

namespace quarrow {

namespace platform {
class FolderWatch;
}

class FolderChooserModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Where "Scan" starts the scan.
    Q_PROPERTY(quarrow::AppState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString shownPath READ shownPath NOTIFY shownChanged)
    // The folders from the root down to the one shown, each as { name }; the root's name is "/".
    Q_PROPERTY(QVariantList chain READ chain NOTIFY shownChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The row selected, -1 for none; the selection is kept by name, so rows that come and go never move it
    // onto another folder, and a selected folder that goes leaves nothing selected.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY selectionChanged)
    // The selected folder, or the one shown when none is selected.
    Q_PROPERTY(QString scanPath READ scanPathText NOTIFY selectionChanged)

  public:
    enum Role { FileNameRole = Qt::UserRole + 1, FilePathRole };
    Q_ENUM(Role)

    explicit FolderChooserModel(QObject* parent = nullptr);
    ~FolderChooserModel() override;

    AppState* state() const { return state_; }
    void setState(AppState* state);

    // Raw bytes.
    const std::string& shown() const { return shown_; }
    std::string scanPathBytes() const;

    QString shownPath() const;
    QVariantList chain() const;
    int count() const { return int(rows_.size()); }
    int selectedIndex() const;
    QString selectedPath() const;
    QString scanPathText() const;

    // Shows the user's home folder as it is now, nothing selected.
    Q_INVOKABLE void showHome();
    // Shows the folder of `row`, nothing selected.
    Q_INVOKABLE void enter(int row);
    // Shows the folder at `index` of the chain.
    Q_INVOKABLE void goToCrumb(int index);
    Q_INVOKABLE void goUp();
    // Selects the row held to the rows there are; nothing when there are none.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void clearSelection();
    // Starts the scan of scanPath on the state.
    Q_INVOKABLE void scan();
    // Starts the scan of a location the desktop's own chooser returned; nothing for one that is not local.
    Q_INVOKABLE void scanLocation(const QUrl& location);
    // The bytes of a local location's path (a percent-encoded byte that is not UTF-8 stays that byte); empty
    // for any other location.
    static std::string localPathBytes(const QUrl& location);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void stateChanged();
    void shownChanged();
    void countChanged();
    void selectionChanged();

  private:
    void show(std::string folder);
    // Reads the rows of the folder shown again, keeping the selection where its folder still is.
    void reread();
    std::string rowPath(int row) const;

    QPointer<AppState> state_;
    std::string shown_;
    // Names of the visible subfolders, in the order shown.
    std::vector<std::string> rows_;
    std::optional<std::string> selected_;
    std::unique_ptr<platform::FolderWatch> watch_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quarrow
