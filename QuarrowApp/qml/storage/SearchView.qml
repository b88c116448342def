// Search by name.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "SearchView"
    title: "Search"
}
