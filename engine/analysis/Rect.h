// A plane rectangle in points, as the treemap geometry uses it: origin at the top-left corner, y downwards.
#pragma once

namespace quarrow {

struct Rect {
    double minX = 0;
    double minY = 0;
    double width = 0;
    double height = 0;

    // Moves every edge `amount` inwards. When that would leave a negative width or height the result is
    // the empty rectangle, so a caller's "wider than" test can never pass on a turned-inside-out area.
    Rect insetBy(double amount) const noexcept
    {
        const double w = width - 2 * amount;
        const double h = height - 2 * amount;
        if (w < 0 || h < 0) return Rect{};
        return Rect{minX + amount, minY + amount, w, h};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace quarrow
