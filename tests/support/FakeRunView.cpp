#include "FakeRunView.h"

#include "shell/Prefectures.h"

QString FakeRunView::areaItemText(int index) const
{
    return prefectureNames().value(index);
}
