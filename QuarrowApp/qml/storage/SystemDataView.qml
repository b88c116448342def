// What the hidden part of the home folder holds.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "SystemDataView"
    title: "System Data"
}
