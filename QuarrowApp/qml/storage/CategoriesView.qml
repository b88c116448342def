// The home folder in plain-language categories.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "CategoriesView"
    title: "Categories"
}
