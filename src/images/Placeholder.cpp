// Placeholder until the picture service lands.
