#pragma once

#include <QString>
#include <QStringList>

// Names and formats shared by the generated brokers and the special cases.

// "13" → 東京都; the 47 prefectures.
QString prefectureName(const QString &code);
QStringList prefectureCodes();
// "13" → 東京都知事, "00" → 国土交通大臣, "51" → 北海道知事（石狩）.
QString authorityName(const QString &code);
// The Hokkaido bureau of a code from 51 to 64: 石狩 … 根室.
QString bureauName(const QString &code);
// Digits and '-' as the full-width forms the site's addresses use.
QString fullWidth(const QString &ascii);
// A date in the Japanese era the site writes: 昭和60年04月01日, 平成10年04月01日, 令和3年05月01日.
QString eraDate(int year, int month, int day);
// (3)第012345号
QString licenceNumberText(int renewal, int number);
QString licenceKey(const QString &authorityCode, int number);
// The prefecture without 都, 府 or 県, as office names use it: 東京, 北海道.
QString prefectureShortName(const QString &code);
// Prefectures whose result lists, and whose brokers' detail pages, the site
// copy always serves in the site's markup of 2026: 40 (福岡県), 41 (佐賀県)
// and 42 (長崎県).
bool servedIn2026Markup(const QString &prefectureCode);
// The text with the site's gaiji that the hand-written cases use written as
// the kanji they stand for: 塚 (U+E45F, U+E484), 辻 (U+E532), 𠮷 (U+E001).
QString ordinaryKanji(QString text);
