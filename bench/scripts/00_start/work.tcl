# Start-up alone: the floor under every other row.
puts ready
