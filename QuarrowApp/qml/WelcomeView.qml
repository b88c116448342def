// The welcome screen, where a scan starts.
import QtQuick
import Quarrow

PlaceholderScreen {
    objectName: "WelcomeView"
    title: "Welcome"
}
