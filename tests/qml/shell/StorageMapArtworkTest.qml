// The storage map's geometry, its opacities in each state, and its frames: none while still or under reduced
// motion, at most 24 a second while animated.
import QtQuick
import QtTest
import Quarrow

Rectangle {
    id: window
    width: 600
    height: 400
    color: "black"

    Component {
        id: artwork
        StorageMapArtwork {}
    }

    TestCase {
        name: "StorageMapArtwork"
        when: windowShown

        function make(active) {
            return createTemporaryObject(artwork, window, { width: 500, height: 300, active: active })
        }

        function test_blocksStopTwoPointsShortOfTheEdges() {
            const map = make(false)
            let right = 0, bottom = 0
            for (let i = 0; i < 10; ++i) {
                const r = map.blockRectAt(i)
                right = Math.max(right, r.x + r.width)
                bottom = Math.max(bottom, r.y + r.height)
            }
            fuzzyCompare(right, 498, 1e-9)
            fuzzyCompare(bottom, 298, 1e-9)
            // The first block: the top-left 46 % by 57 %, less the gap.
            const first = map.blockRectAt(0)
            fuzzyCompare(first.x, 0, 1e-9)
            fuzzyCompare(first.width, 0.46 * 500 - 2, 1e-9)
            fuzzyCompare(first.height, 0.57 * 300 - 2, 1e-9)
            // The right column of the middle band and the last block.
            const fifth = map.blockRectAt(4)
            fuzzyCompare(fifth.x, 0.66 * 500, 1e-9)
            fuzzyCompare(fifth.y, 0.36 * 300, 1e-9)
            const last = map.blockRectAt(9)
            fuzzyCompare(last.y + last.height, 298, 1e-9)
        }

        function test_sweep_data() {
            return [
                { tag: "phase 0", phase: 0, line: 0, trail: 0 },
                { tag: "just before 3", phase: 2.9999, line: 500 * 2.9999 / 3, trail: 500 * 2.9999 / 3 - 30 },
                { tag: "line still near the left", phase: 0.1, line: 500 * 0.1 / 3, trail: 0 },
                { tag: "half way", phase: 1.5, line: 250, trail: 220 },
            ]
        }

        function test_sweep(data) {
            const map = make(true)
            const line = map.sweepLineAt(data.phase)
            fuzzyCompare(line.x, data.line, 1e-6)
            compare(line.width, 1)
            compare(line.height, 300)
            const trail = map.sweepTrailAt(data.phase)
            fuzzyCompare(trail.x, data.trail, 1e-6)
            compare(trail.width, 30)
        }

        function test_justBeforeThreeTheLineIsAtTheRightEdge() {
            verify(make(true).sweepLineAt(2.9999).x > 499.8)
        }

        function test_stillMapNeverRedraws() {
            const map = make(false)
            compare(map.animating, false)
            wait(200)
            compare(map.frameCount, 0)
        }

        function test_animatedFramesAreCapped() {
            const map = make(true)
            compare(map.animating, true)
            const start = map.frameCount
            const began = Date.now()
            tryVerify(() => map.frameCount >= start + 3, 1000)
            const elapsed = (Date.now() - began) / 1000
            // Three frames cannot come sooner than three frame intervals of 1/24 s.
            verify(elapsed >= 3 * 0.040, "3 frames in " + elapsed + " s")
        }

        function test_reducedMotionStopsTheSweep() {
            const map = make(true)
            map.reduceMotion = true
            compare(map.animating, false)
            const frames = map.frameCount
            wait(150)
            compare(map.frameCount, frames)
            map.reduceMotion = false
            compare(map.animating, true)
        }

        function test_pixels() {
            const still = make(false)
            waitForRendering(still, 1000)
            const image = grabImage(still)
            // On black, the gap right of the first block stays black; the block's inside is the accent at
            // 85 % × 72 % opacity.
            const gap = image.pixel(Math.round(0.46 * 500 - 1), 50)
            verify(Qt.colorEqual(gap, "black"), gap)
            const inside = image.pixel(100, 100)
            fuzzyCompare(inside.r, UI.accent.r * 0.85 * 0.72, 0.02)
            fuzzyCompare(inside.b, UI.accent.b * 0.85 * 0.72, 0.02)
        }
    }
}
