// The folder browser.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "BrowserView"
    title: "Browse"
}
