// The shared widgets as a user sees them: file icon tiles, the safety labels, the primary button pressed and
// not, the hover row, the card and the screen header.
import QtQuick
import QtTest
import QtQuick.Controls.Basic
import Quarrow

Rectangle {
    id: window
    width: 600
    height: 400
    color: "black"

    Component { id: chip; FileIconChip {} }
    Component { id: pill; SafetyPill {} }
    Component { id: primary; PrimaryButtonStyle { text: "Scan my disk" } }
    Component { id: hoverRow; HoverRow { width: 300; height: 44 } }
    Component { id: card; Card { width: 200; height: 100; radius: 12 } }
    Component { id: icon; AppIconItem { width: 256; height: 256 } }
    Component {
        id: focusPair
        Column {
            spacing: 20
            PrimaryButtonStyle { objectName: "button"; text: "Scan my disk" }
            TextField {
                objectName: "field"
                width: 200
                FocusRing { control: parent }
            }
        }
    }
    Component { id: figure; MonospacedDigitText { text: "1,234.5 MB" } }
    Component { id: header; ScreenHeader { width: 600; title: "System Data"; subtitle: "What the mystery number holds" } }

    TestCase {
        name: "Widgets"
        when: windowShown

        function test_fileIconChip_data() {
            return [
                { tag: "folder named like a song", name: "Song.mp3", isDirectory: true, symbol: "folder.fill", color: "#0A84FF" },
                { tag: "file without extension", name: "README", isDirectory: false, symbol: "doc.fill", color: "#98989D" },
                { tag: "installer package", name: "Setup.PKG", isDirectory: false, symbol: "app.gift.fill", color: "#34C759" },
            ]
        }

        function test_fileIconChip(data) {
            const item = createTemporaryObject(chip, window, { name: data.name, isDirectory: data.isDirectory })
            compare(item.width, 30)
            compare(item.height, 30)
            compare(item.symbol, data.symbol)
            verify(Qt.colorEqual(item.symbolColor, data.color))
            const tile = findChild(item, "chipTile")
            fuzzyCompare(tile.color.a, 0.13, 0.01)
        }

        function test_safetyPill_data() {
            return [
                { tag: "safe", safety: "safe", label: "Safe", text: UI.safeText },
                { tag: "review", safety: "review", label: "Review", text: UI.reviewText },
                { tag: "leave it", safety: "leaveIt", label: "Leave it", text: UI.leaveText },
            ]
        }

        function test_safetyPill(data) {
            const item = createTemporaryObject(pill, window, { safety: data.safety })
            const label = findChild(item, "pillLabel")
            compare(label.text, data.label)
            verify(Qt.colorEqual(label.color, data.text))
            compare(label.font.weight, Font.DemiBold)
            fuzzyCompare(item.height - label.implicitHeight, 6, 0.01)
            fuzzyCompare(item.width - label.implicitWidth, 20, 0.01)
        }

        function test_primaryButtonPressedOnlyDims() {
            const button = createTemporaryObject(primary, window, { x: 40, y: 40 })
            const label = findChild(button, "buttonLabel")
            const fill = findChild(button, "buttonFill")
            compare(fill.opacity, 1)
            const width = button.width
            mousePress(button)
            compare(button.pressed, true)
            compare(fill.opacity, 0.75)
            verify(Qt.colorEqual(label.color, "white"))
            compare(button.width, width)
            mouseRelease(button)
            compare(fill.opacity, 1)
            compare(button.leftPadding, 22)
            compare(button.topPadding, 11)
            compare(button.font.pixelSize, 15)
            button.compact = true
            compare(button.leftPadding, 16)
            compare(button.topPadding, 8)
            compare(button.font.pixelSize, 14)
        }

        function test_hoverRowLightsUnderThePointer() {
            const row = createTemporaryObject(hoverRow, window, { x: 20, y: 200 })
            const shape = findChild(row, "hoverRowShape")
            compare(row.hovering, false)
            verify(Qt.colorEqual(shape.color, UI.surface))
            verify(Qt.colorEqual(shape.borderColor, UI.cardBorder))
            mouseMove(row, 20, 20)
            tryCompare(row, "hovering", true)
            verify(Qt.colorEqual(shape.color, UI.selectedRowBG))
            verify(Qt.colorEqual(shape.borderColor, UI.selectedRowBorder))
            mouseMove(window, 590, 10)
            tryCompare(row, "hovering", false)
            verify(Qt.colorEqual(shape.color, UI.surface))
        }

        function test_cardCornersAreOpenAndItsInsideIsTheSurface() {
            const item = createTemporaryObject(card, window, { x: 300, y: 10 })
            waitForRendering(item, 1000)
            const image = grabImage(item)
            verify(Qt.colorEqual(image.pixel(0, 0), "black"), image.pixel(0, 0))
            verify(Qt.colorEqual(image.pixel(100, 50), UI.surface), image.pixel(100, 50))
            // The outline runs along the edge, in the border colour.
            verify(Qt.colorEqual(image.pixel(100, 0), UI.cardBorder), image.pixel(100, 0))
        }

        // Drawn as an item, the icon is transparent in its corners, light at the top-left, dark at the
        // bottom-right, and its ring is open on the right.
        function test_appIconItem() {
            const item = createTemporaryObject(icon, window, { x: 300, y: 120 })
            waitForRendering(item, 1000)
            const image = grabImage(item)
            image.save(fixture.artefactDir + "/app-icon.png")
            verify(Qt.colorEqual(image.pixel(2, 2), "black"))
            verify(Qt.colorEqual(image.pixel(253, 253), "black"))
            const topLeft = image.pixel(50, 50), bottomRight = image.pixel(206, 206)
            verify(topLeft.hslLightness > bottomRight.hslLightness + 0.15, topLeft + " " + bottomRight)
            verify(image.pixel(128 - 65, 128).hslLightness > 0.95)
            verify(image.pixel(128 + 65, 128).hslLightness < 0.8)
        }

        function test_screenHeader() {
            const item = createTemporaryObject(header, window)
            const title = findChild(item, "screenTitle")
            compare(title.font.pixelSize, 27)
            compare(title.font.weight, Font.Bold)
            fuzzyCompare(title.font.letterSpacing, -0.3, 0.01)
            compare(title.x, 28)
            compare(title.y, 24)
            const subtitle = findChild(item, "screenSubtitle")
            verify(Qt.colorEqual(subtitle.color, UI.textSecondary))
            fuzzyCompare(subtitle.y - (title.y + title.height), 4, 0.01)
            fuzzyCompare(item.height - (subtitle.y + subtitle.height), 16, 0.01)
        }

        // Half sizes are drawn at their size, not rounded down to the whole pixel below; digits share one width.
        function test_monospacedDigitsKeepAFractionalSize() {
            const whole = createTemporaryObject(figure, window, { pixelSize: 13 })
            const half = createTemporaryObject(figure, window, { pixelSize: 13.5 })
            verify(half.digitWidth > whole.digitWidth, half.digitWidth + " vs " + whole.digitWidth)
            verify(half.width > whole.width)
            const narrow = createTemporaryObject(figure, window, { pixelSize: 13, text: "111" })
            const wide = createTemporaryObject(figure, window, { pixelSize: 13, text: "888" })
            compare(narrow.width, wide.width)
        }

        // A button shows the ring only when the keyboard gave it the focus; a text field whenever it holds it.
        function test_focusRing() {
            const pair = createTemporaryObject(focusPair, window, { x: 20, y: 20 })
            const button = findChild(pair, "button"), field = findChild(pair, "field")
            const ringOf = item => findChild(item, "focusRing")
            mouseClick(button)
            verify(button.activeFocus)
            compare(ringOf(button).visible, false)
            mouseClick(field)
            verify(field.activeFocus)
            compare(ringOf(field).visible, true)
            compare(ringOf(button).visible, false)
            keyClick(Qt.Key_Backtab)
            verify(button.activeFocus)
            compare(ringOf(button).visible, true)
            compare(ringOf(field).visible, false)
            verify(Qt.colorEqual(ringOf(button).borderColor, UI.accent))
        }
    }
}
