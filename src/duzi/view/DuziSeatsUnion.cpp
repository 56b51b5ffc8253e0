#include "duzi/view/DuziSeatsUnion.h"

namespace vorn {

Path DuziSeatsUnion::path(Box rect, const DuziDesignPieces& pieces) const
{
    Path out;
    for (const DuziSlotShape& seat : seats) {
        const Path outline = pieces.path(seat, rect);
        for (const PathElement& element : outline.elements()) {
            switch (element.verb) {
            case PathElement::Verb::move: out.moveTo(element.points[0]); break;
            case PathElement::Verb::line: out.lineTo(element.points[0]); break;
            case PathElement::Verb::quad: out.quadTo(element.points[0], element.points[1]); break;
            case PathElement::Verb::cubic: out.cubicTo(element.points[0], element.points[1], element.points[2]); break;
            case PathElement::Verb::close: out.close(); break;
            }
        }
    }
    return out;
}

} // namespace vorn
