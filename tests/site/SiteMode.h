#pragma once

// Which site the local copy serves: the one the program was designed for,
// under /ZIZORO/, or the one reached in 2026, under /TAKKEN/, with its
// sessions, its detail pages by POST and its habits.
enum class SiteMode {
    Design,
    Live,
};
