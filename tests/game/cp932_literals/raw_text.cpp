// Raw literals cannot hold escapes.
const char* kRaw = R"(あ)";
