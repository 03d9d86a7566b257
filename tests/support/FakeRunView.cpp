/*
 * Looks up an area's text by index in the prefecture names; an index outside them gives an empty
 * string.
 */
#include "FakeRunView.h"

#include "extract/Prefectures.h"

QString FakeRunView::areaItemText(int index) const
{
    return prefectureNames().value(index);
}
