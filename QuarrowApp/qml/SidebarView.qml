// The sidebar column beside every screen.
import QtQuick
import Quarrow

Rectangle {
    objectName: "sidebarView"
    color: UI.sidebar
}
