#include "state/RemovalConfirmationSheet.h"

#include "state/AppState.h"

namespace quarrow {

RemovalConfirmationSheet::RemovalConfirmationSheet(AppState& state, QObject* parent) : QObject(parent), state_(state)
{
}

void RemovalConfirmationSheet::present(RemovalRequest request, OnRemoved onRemoved)
{
    request_ = std::move(request);
    onRemoved_ = std::move(onRemoved);
    emit presentedChanged();
}

}  // namespace quarrow
