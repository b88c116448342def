// The screen that guides the user to the whole-disk privilege.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "DiskAccessView"
    title: "Full Disk Access"
}
