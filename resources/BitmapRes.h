#pragma once
// Bitmaps of the program. Pictures use 0x008000 as their transparent colour;
// the disabled looks are greyed copies of the normal ones.

// Main window toolbar: normal and disabled looks.
#define IDB_NEW_ENTRY 256
#define IDB_NEW_ENTRY_DISABLED 257
#define IDB_NEW_GROUP 258
#define IDB_NEW_GROUP_DISABLED 259
#define IDB_PROPERTIES 260
#define IDB_PROPERTIES_DISABLED 261
#define IDB_DELETE 262
#define IDB_DELETE_DISABLED 263
#define IDB_FILE_MENU 264
#define IDB_FILE_MENU_DISABLED 265
#define IDB_COPY_PERSONAL 266
#define IDB_COPY_PERSONAL_DISABLED 267
// Help button of every window (no disabled look).
#define IDB_HELP 248

// Group dialog and add-member dialog.
#define IDB_REMOVE_MEMBERS_DISABLED 268
#define IDB_ADD_ENTRIES_DISABLED 269
#define IDB_ADD_MEMBERS_DISABLED 270
#define IDB_REMOVE_MEMBERS 271
#define IDB_ADD_ENTRIES 272
#define IDB_ADD_MEMBERS 273

// Entry dialog: previous and next entry (15 x 11).
#define IDB_PREVIOUS_ENTRY 188
#define IDB_NEXT_ENTRY 189

// Import and export dialog: move a field, browse, header pictures.
#define IDB_MOVE_DOWN 174
#define IDB_MOVE_UP 180
#define IDB_MOVE_UP_DISABLED 182
#define IDB_MOVE_DOWN_DISABLED 183
#define IDB_BROWSE 224
#define IDB_BROWSE_DISABLED 226
#define IDB_HEADER 208
#define IDB_HEADER_IMPORT 250
#define IDB_HEADER_EXPORT 252
// Check boxes of the field list: three frames side by side (unchecked,
// checked, checked and unavailable).
#define IDB_CHECK_STRIP 229

// Conversion prompt picture.
#define IDB_CONVERT 247

// About box background.
#define IDB_ABOUT 255

// Every bitmap is drawn for 150 % and 200 % too, under its id plus these.
#define IDB_OFFSET_150 1000
#define IDB_OFFSET_200 2000
