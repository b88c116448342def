// The treemap of the scanned tree.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "TreemapView"
    title: "Treemap"
}
