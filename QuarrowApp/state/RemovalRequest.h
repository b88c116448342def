// What a screen asks to remove: the rows the confirmation sheet lists and the targets the batch removes. Paths
// in the targets are the raw bytes the tree was built from (scan path plus the nodes' names), never a path
// decoded for display.
#pragma once

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <vector>

#include "removal/RemovalBatch.h"

namespace quarrow {

struct RemovalRequest {
    struct Row {
        QString id;  // unique within the request; the screens use the item's path
        QString name;
        qint64 size = 0;  // bytes at the last scan
    };

    QUuid id = QUuid::createUuid();
    std::vector<Row> rows;
    std::vector<RemovalBatch::Target> targets;
    QString confirmationText;
    bool contentsOnly = false;
};

}  // namespace quarrow
