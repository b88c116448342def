// The largest files of the scanned tree.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "LargeFilesView"
    title: "Large Files"
}
