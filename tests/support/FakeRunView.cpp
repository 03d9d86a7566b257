#include "FakeRunView.h"

#include "run/Prefectures.h"

QString FakeRunView::areaItemText(int index) const
{
    return prefectureNames().value(index);
}
