// Developer junk that can be rebuilt.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "ReclaimableView"
    title: "Dev Junk"
}
