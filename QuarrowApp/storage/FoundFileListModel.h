// The rows of a found-file list (the largest files, the search results), for the list view that shows them:
// each row's name, folder line, size and removal verdict, read only for the rows the view builds; and the row
// actions: reveal in the file manager, and one removal request per row on the application's sheet. The owner
// fills the list; the model itself only drops the rows the sheet reports removed. Main thread only.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "analysis/FoundFile.h"
#include "state/RemovalOffer.h"

namespace quarrow {

class AppState;

class FoundFileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's model owns its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        FolderRole, // the parent folder, shortened near the home folder
        SizeTextRole,
        IsDirectoryRole,
        RemovableRole, // the removal rule allows the path
        TrashableRole, // removable, and not in the Trash already
        TrashToolTipRole,
        DeleteToolTipRole,
    };
    Q_ENUM(Role)

    explicit FoundFileListModel(QObject* parent = nullptr);

    // The state whose sheet shows the removal requests.
    void setAppState(AppState* state) { state_ = state; }

    const std::vector<FoundFile>& files() const { return files_; }
    void setFiles(std::vector<FoundFile> files);
    int count() const { return static_cast<int>(files_.size()); }

    // Drops every row whose path is exactly one of `removedPaths`, byte for byte; the rest keep their order.
    void dropRemoved(const std::vector<std::string>& removedPaths);

    // Shows the row's item in the file manager.
    Q_INVOKABLE void reveal(int row) const;
    // Presents the removal of the row's item on the state's sheet; the sheet offers both ways of removing it.
    // Nothing happens for a row the removal rule refuses.
    Q_INVOKABLE void requestRemoval(int row);

    static QString trashToolTip();
    static QString deleteToolTip();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    RemovalOffer offer(const FoundFile& file) const { return RemovalOffer::of(file.path); }

    AppState* state_ = nullptr;
    std::vector<FoundFile> files_;
};

} // namespace quarrow
