// One window of the application: the menu, the dark palette with the accent tint, the root view and the
// removal sheet over it.
import QtQuick
import QtQuick.Controls
import Quarrow

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Quarrow"
    // The menu bar lives in the window here, so the content keeps its full minimum size below it.
    minimumWidth: 1100
    minimumHeight: 720 + (menuBar ? menuBar.height : 0)
    width: minimumWidth
    height: minimumHeight
    visible: true
    color: UI.canvas

    palette {
        window: UI.canvas
        windowText: UI.textPrimary
        base: UI.surface
        alternateBase: UI.elevated
        text: UI.textPrimary
        button: UI.elevated
        buttonText: UI.textPrimary
        brightText: "white"
        highlight: UI.accent
        highlightedText: "white"
        link: UI.accentLight
        light: UI.elevated
        midlight: UI.elevated
        mid: UI.cardBorder
        dark: UI.sidebar
        shadow: "black"
        toolTipBase: UI.elevated
        toolTipText: UI.textPrimary
        placeholderText: UI.textSecondary
    }

    menuBar: AppMenuBar {
        objectName: "menuBar"
        AppMenu {
            objectName: "applicationMenu"
            title: "&Quarrow"
            Action {
                objectName: "aboutAction"
                text: "About Quarrow"
                onTriggered: aboutWindow.present()
            }
            AppMenuSeparator {}
            Action {
                objectName: "checkForUpdatesAction"
                text: "Check for Updates…"
                onTriggered: QuarrowApp.checkForUpdates()
            }
            AppMenuSeparator {}
            Action {
                objectName: "quitAction"
                text: "Quit Quarrow"
                shortcut: "Ctrl+Q"
                onTriggered: QuarrowApp.quit()
            }
        }
        AppMenu {
            objectName: "fileMenu"
            title: "&File"
            Action {
                objectName: "newWindowAction"
                text: "New Window"
                shortcut: StandardKey.New
                onTriggered: QuarrowApp.newWindow()
            }
            Action {
                objectName: "closeWindowAction"
                text: "Close Window"
                shortcut: "Ctrl+W"
                onTriggered: window.close()
            }
        }
    }

    ContentView {
        anchors.fill: parent
    }

    // The one removal sheet, over the whole window; every screen presents its requests on it.
    RemovalConfirmationSheetView {
        sheet: AppState.removalSheet
    }

    AboutWindow {
        id: aboutWindow
        transientParent: window
    }
}
