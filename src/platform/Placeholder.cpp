// Placeholder until the platform stand-ins land.
