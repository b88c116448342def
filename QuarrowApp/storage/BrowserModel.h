// The folder browser's state: the stack of folders from the scan root down to the folder shown, and that
// folder's biggest children as list rows. Every rule of the screen lives here; QML only lays it out. Lives on
// the main thread, where the tree changes; it holds the tree its nodes belong to, so that a new scan never
// leaves it with nodes of a freed tree.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileNode.h"
#include "state/AppState.h"

namespace quarrow {

class BrowserModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quarrow::AppState* state READ state WRITE setState NOTIFY stateChanged)
    // The shown folder exists (a tree is published).
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY stackChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stackChanged)
    // One label per folder of the stack: the scan path, abbreviated, then each folder's name.
    Q_PROPERTY(QStringList crumbs READ crumbs NOTIFY stackChanged)
    Q_PROPERTY(QString currentPath READ currentPathText NOTIFY stackChanged)
    Q_PROPERTY(QString header READ header NOTIFY rowsChanged)
    // Empty when every child is listed.
    Q_PROPERTY(QString footer READ footer NOTIFY rowsChanged)
    Q_PROPERTY(qint64 maxSize READ maxSize NOTIFY rowsChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        IsDirectoryRole,
        SizeRole,
        SizeTextRole,
        DescriptionRole,
        PathRole,
        CanDrillRole,
        RemovableRole, // the Trash verdict allows the row's path
        TrashableRole, // removable, and not in the Trash already
        TrashHelpRole, // why "Trash" is disabled for an item in the Trash; empty otherwise
    };
    Q_ENUM(Role)

    static constexpr int kRowLimit = 400;
    static constexpr double kBarWidth = 74;
    static constexpr double kMinBarWidth = 3;

    explicit BrowserModel(QObject* parent = nullptr);

    AppState* state() const { return state_; }
    // Starts the browser on `state`, as the screen does each time it is shown.
    void setState(AppState* state);

    // Opens the browse path, or keeps or starts the stack at the root; then refreshRows().
    void resolveEntry();
    // After a change of the tree: keeps the part of the stack that is still linked, by node identity.
    void validateStack();
    // The shown folder's children of size 1 or more, largest first, equal sizes in stored order, the first
    // kRowLimit.
    void refreshRows();
    static std::vector<FileNode*> listedRows(const FileNode* folder);

    // The width of a row's bar on a track `trackWidth` wide.
    Q_INVOKABLE static double barWidth(qint64 size, qint64 maxSize, double trackWidth = kBarWidth);

    const std::vector<FileNode*>& stack() const { return stack_; }
    const std::vector<FileNode*>& rows() const { return rows_; }
    FileNode* current() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Raw bytes: the tree's path, or "" for a whole-disk scan, then "/" and each folder's name below the root.
    std::string currentPath() const;
    std::string rowPath(int row) const;

    bool hasCurrent() const { return current() != nullptr; }
    bool canGoBack() const { return stack_.size() > 1; }
    QStringList crumbs() const;
    QString currentPathText() const;
    QString header() const;
    QString footer() const;
    // The children of the shown folder that are not rows, those of size 0 included.
    qint64 hiddenCount() const;
    qint64 maxSize() const;

    // A click on a row: into a folder that can be entered, else reveal it.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goToCrumb(int index);
    Q_INVOKABLE void revealRow(int row);
    // Reveals the shown folder ("/" for a whole-disk root).
    Q_INVOKABLE void showInFinder();
    // "Trash" and "Delete…": the same one-item request on the removal sheet; refused paths ask nothing.
    Q_INVOKABLE void requestRemoval(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void stateChanged();
    void stackChanged();
    void rowsChanged();
    // The tree changed and the list was rebuilt: the view goes back to its top.
    void treeRebuilt();

  private:
    void setStack(std::vector<FileNode*> stack);
    void onTreeChanged();
    bool validRow(int row) const { return row >= 0 && row < int(rows_.size()); }

    QPointer<AppState> state_;
    // Keeps the nodes of stack_ and rows_ alive, even once a newer scan replaced the published tree.
    std::shared_ptr<FileTree> tree_;
    std::vector<FileNode*> stack_;
    std::vector<FileNode*> rows_;
};

} // namespace quarrow
