// The About window, as the platform's own About panel shows an application: the drawn icon, the name, the
// version and the copyright line, in a small window of its own that Escape or Close Window closes.
import QtQuick
import QtQuick.Window
import Quarrow

Window {
    id: about
    objectName: "aboutWindow"
    title: "About Quarrow"
    // A panel to read and close: a title and a close button, nothing to minimise or enlarge.
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    width: 300
    height: 260
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: UI.sidebar

    function present() {
        show()
        requestActivate()
    }

    Shortcut {
        sequences: ["Ctrl+W", "Escape"]
        onActivated: about.close()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 6

        AppIconItem {
            objectName: "aboutIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
        }
        Item {
            width: 1
            height: 6
        }
        Text {
            objectName: "aboutName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Quarrow"
            color: UI.textPrimary
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            objectName: "aboutVersion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Version " + QuarrowApp.version
            color: UI.textSecondary
            font.pixelSize: 11
        }
        Item {
            width: 1
            height: 4
        }
        Text {
            objectName: "aboutCopyright"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: QuarrowApp.copyright
            color: UI.textSecondary
            font: Shell.font(10.5, Font.Normal)
        }
    }
}
