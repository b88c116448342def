// Which removals a screen's buttons offer for one item, and the help texts that say why one is not: the safety
// rule may refuse the item, and an item already in the Trash can only be removed for good. One rule and one
// wording for every screen with per-item removal buttons.
#pragma once

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/HomeFolder.h"
#include "removal/RemovalBatch.h"
#include "removal/TrashService.h"

namespace quarrow {

struct RemovalOffer {
    bool removable = false; // the rule allows the item: removal for good is offered
    bool trashable = false; // removable, and not in the Trash already: Move to Trash is offered too

    static RemovalOffer of(const std::string& path)
    {
        const std::string home = platform::homeFolder();
        const bool removable = TrashService::verdict(path, home).isAllowed();
        return {removable, removable && !TrashService::isInTrash(path, home)};
    }

    static QString protectedHelp() { return QString::fromUtf8("Protected location — Quarrow won't remove this"); }
    static QString inTrashHelp() { return QString::fromUtf8("Already in the Trash — delete it for good instead"); }

    // Whether every one of `targets` lies in the Trash already, so that a move to the Trash could only fail.
    static bool allInTrash(const std::vector<RemovalBatch::Target>& targets)
    {
        const std::string home = platform::homeFolder();
        return !targets.empty() && std::ranges::all_of(targets, [&](const RemovalBatch::Target& target) {
            return TrashService::isInTrash(target.path(), home);
        });
    }

    // The help text of a Move to Trash button: `allowedHelp` when it acts, otherwise why it does not.
    QString trashHelp(const QString& allowedHelp) const
    {
        return trashable ? allowedHelp : removable ? inTrashHelp() : protectedHelp();
    }

    // The help text of a button that removes for good: `allowedHelp` when it acts, otherwise why it does not.
    QString deleteHelp(const QString& allowedHelp) const { return removable ? allowedHelp : protectedHelp(); }
};

} // namespace quarrow
