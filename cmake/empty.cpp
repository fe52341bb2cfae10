// Placeholder so the game library exists before any game source does.
