namespace eng {}
