.pragma library
// Where the main window opens, from the stored geometry and the available desktop.

var stateNormal = 0
var stateMinimised = 1
var stateMaximised = 2
var stateFullScreen = 4

// stored: { x, y, width, height, state } as kept in the settings (-1 width or height: never stored).
// desktop: { width, height } of the available desktop; minimum and maximum: { width, height }.
// Returns { x, y, width, height, state } to apply.
function initial(stored, desktop, minimum, maximum) {
    var g = { x: stored.x, y: stored.y, width: stored.width, height: stored.height, state: stored.state }
    if (g.width < 0 || g.height < 0) {
        g.width = Math.round(desktop.width * 4 / 5)
        g.height = Math.round(desktop.height * 4 / 5)
        g.x = Math.round((desktop.width - g.width) / 2)
        g.y = Math.round((desktop.height - g.height) / 2)
        // Small screens start maximised.
        if (desktop.width <= 1366 || desktop.height <= 768)
            g.state = stateMaximised
    }
    g.width = Math.max(Math.min(g.width, maximum.width), minimum.width)
    g.height = Math.max(Math.min(g.height, maximum.height), minimum.height)
    if (g.x + g.width > desktop.width)
        g.x = desktop.width - g.width
    if (g.y + g.height > desktop.height)
        g.y = desktop.height - g.height
    if (g.x < 0)
        g.x = 0
    // Keeps the title bar reachable below a top panel.
    if (g.y < 30)
        g.y = 30
    return g
}

// The store keeps the geometry in the screen's own pixels, the ones the user sees and
// other programs report; the window works in pixels scaled by the screen's ratio. A size
// of -1 (never stored) stays -1. Rounding both ways gives back the same window pixels.
function toStored(value, ratio) {
    return value < 0 ? value : Math.round(value * ratio)
}

function fromStored(value, ratio) {
    return value < 0 ? value : Math.round(value / ratio)
}

// The windowing system's state value of a Window.visibility.
function stateOf(visibility, Window) {
    switch (visibility) {
    case Window.Minimized: return stateMinimised
    case Window.Maximized: return stateMaximised
    case Window.FullScreen: return stateFullScreen
    default: return stateNormal
    }
}
