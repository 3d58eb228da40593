// FramePopup.h: the popup menus a frame set shows for the controls of its
// pages, by the element they are shown for.
#pragma once

namespace quor {

enum class FramePopup {
    Inactive,    // any object of an inactive box
    Button,      // form buttons
    Multimedia,  // sounds, videos, boxes and database elements
    Input,       // form inputs (kind 20) and hidden fields
    Din,         // server-filled inputs (kind 21)
    Comment,     // short objects: notes, anchors, template fields
    FormStart,   // form start markers
    MapZone,     // click areas of pictures
    Image,       // pictures
    Floating,    // floating frames
    Table,       // tables
    TableChild,  // cells of tables
};

} // namespace quor
