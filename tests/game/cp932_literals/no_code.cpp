// A character that code page 932 lacks.
const char* kEmoji = "😀";
