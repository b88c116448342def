/*
 * Every change of the ticks, by hand, by defaults or after a removal, goes through replace(),
 * which alone writes ids_ and signals. bytes() and present() each ask the holder for a fresh
 * request, so neither keeps a total or list that could go stale.
 */
#include "storage/TickedSelection.h"

#include <QPointer>

#include <utility>

#include "state/RemovalConfirmationSheet.h"

namespace quarrow {

TickedSelection::TickedSelection(RequestOfTicks requestOfTicks, QObject* parent)
    : QObject(parent), requestOfTicks_(std::move(requestOfTicks))
{
}

void TickedSelection::setTicked(const std::string& id, bool ticked)
{
    // Edited as a copy, so that replace() can compare it with ids_ and stay silent when nothing
    // changed.
    std::set<std::string> ids = ids_;
    if (ticked)
        ids.insert(id);
    else
        ids.erase(id);
    replace(std::move(ids));
}

void TickedSelection::tickDefaults(const QVariant& occasion, std::set<std::string> defaults)
{
    if (occasion == defaultsTickedFor_) return;
    // Stored before replace() emits, so a directly connected slot that calls back with an equal
    // occasion returns above.
    defaultsTickedFor_ = occasion;
    replace(std::move(defaults));
}

qint64 TickedSelection::bytes() const
{
    return requestOfTicks_().countedBytes();
}

void TickedSelection::present(RemovalConfirmationSheet& sheet)
{
    RemovalRequest request = requestOfTicks_();
    if (request.rows.empty()) return;
    // The screen, and its ticks with it, may be gone by the time the batch ends.
    sheet.present(std::move(request), [selection = QPointer<TickedSelection>(this)](const auto&) {
        if (selection) selection->replace({});
    });
}

void TickedSelection::replace(std::set<std::string> ids)
{
    if (ids == ids_) return;
    ids_ = std::move(ids);
    emit changed();
}

} // namespace quarrow
