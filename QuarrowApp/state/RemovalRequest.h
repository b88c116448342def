// What a screen asks to remove: the rows the confirmation sheet lists and the targets the batch removes. Paths
// in the targets are the raw bytes the tree was built from (scan path plus the nodes' names), never a path
// decoded for display.
#pragma once

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

#include "removal/RemovalBatch.h"
#include "state/Formatting.h"

namespace quarrow {

struct RemovalRequest {
    struct Row {
        QString id;  // unique within the request; the screens use the item's path
        QString name;
        qint64 size = 0;  // bytes at the last scan
    };

    // One item removed whole, listed by its name and confirmed by typing it: what every screen that removes
    // single files and folders asks. `path` is the tree's bytes; the texts are for showing only.
    static RemovalRequest forItem(const std::string& path, std::string_view name, qint64 size)
    {
        RemovalRequest request;
        request.rows.push_back({displayText(path), displayText(name), size});
        request.targets.emplace_back(path, false, std::vector<std::string>{});
        request.confirmationText = displayText(name);
        return request;
    }

    QUuid id = QUuid::createUuid();
    std::vector<Row> rows;
    std::vector<RemovalBatch::Target> targets;
    QString confirmationText;
    bool contentsOnly = false;
};

}  // namespace quarrow
