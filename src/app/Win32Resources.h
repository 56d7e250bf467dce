// The pictures that parsetta.exe carries (Win32Resources.rc), by their numbers.
#pragma once

// The window's icon, also the program's in the file manager.
#define ProgramIcon 1
// The folder glyph of the two browse buttons, and its size in pixels.
#define FolderGlyph 2
#define GlyphWidth 21
#define GlyphHeight 18
