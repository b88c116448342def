// What a screen asks to remove: the rows the confirmation sheet lists and the targets the batch removes. Paths
// in the targets are the raw bytes the tree was built from (scan path plus the nodes' names), never a path
// decoded for display.
#pragma once

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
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
        // Positions in `targets` of what the row stands for (see add()); none for a row that names no target.
        std::vector<std::size_t> targets{};
    };

    // One item removed whole, listed by its name and confirmed by typing it: what every screen that removes
    // single files and folders asks. `path` is the tree's bytes; the texts are for showing only.
    static RemovalRequest forItem(const std::string& path, std::string_view name, qint64 size)
    {
        RemovalRequest request;
        request.add({displayText(path), displayText(name), size, {}}, {{path, false, {}}});
        request.confirmationText = displayText(name);
        return request;
    }

    // Lists `row` as standing for `rowTargets`, which join the request's targets.
    void add(Row row, std::vector<RemovalBatch::Target> rowTargets)
    {
        row.targets.clear();
        for (RemovalBatch::Target& target : rowTargets) {
            row.targets.push_back(targets.size());
            targets.push_back(std::move(target));
        }
        rows.push_back(std::move(row));
    }

    // The bytes the removal concerns, as the rows tell them, each item once: a row whose every target goes with
    // another row's (an item ticked inside another ticked item) adds nothing. A row that names no target counts.
    qint64 countedBytes() const
    {
        const std::vector<std::size_t> outermost = RemovalBatch::outermostTargets(targets);
        qint64 total = 0;
        for (const Row& row : rows) {
            const bool counts = row.targets.empty() || std::ranges::any_of(row.targets, [&](std::size_t i) {
                                    return std::ranges::binary_search(outermost, i);
                                });
            if (counts) total += row.size;
        }
        return total;
    }

    QUuid id = QUuid::createUuid();
    std::vector<Row> rows;
    std::vector<RemovalBatch::Target> targets;
    QString confirmationText;
    bool contentsOnly = false;
};

}  // namespace quarrow
