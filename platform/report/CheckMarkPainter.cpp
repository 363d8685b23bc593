#include "platform/report/CheckMarkPainter_p.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace platform {

void paintCheckMark(QPainter& painter, const PageCheckMark& mark)
{
    if (mark.mark == CheckMark::Empty || mark.color.none)
        return;
    const QRectF box(mark.box.left, mark.box.top, mark.box.width, mark.box.height);
    const double side = std::min(box.width(), box.height());
    const QRectF r = box.adjusted(side / 5, side / 5, -side / 5, -side / 5);
    const QColor color(mark.color.red, mark.color.green, mark.color.blue);
    QPen pen(color, mark.mark == CheckMark::LineCross ? 1.0 : side / 6);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (mark.mark) {
    case CheckMark::Empty: break;
    case CheckMark::Cross:
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.topRight());
        break;
    case CheckMark::LineCross:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
        break;
    case CheckMark::Check:
        painter.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + 0.55 * r.height()),
                                        QPointF(r.left() + 0.4 * r.width(), r.bottom()), r.topRight()}));
        break;
    case CheckMark::Plus:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        [[fallthrough]];
    case CheckMark::Minus:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    }
    painter.restore();
}

} // namespace platform
